// The advertising unit identifiers (content/assets/MedaitionSetting.json): one per role in a production set
// and a test set; the facade's isTestMode picks the set for every request. The application id is for the
// ads layer's own configuration; game code does not read it.
#pragma once

#include <string>

namespace sky {

struct AdUnitSet {
  std::string banner;               // banner and medium rectangle
  std::string interstitial;
  std::string staticInterstitial;
  std::string rewarded;
  std::string appOpen;
  std::string appOpenStart;

  static void Reflect(auto& r) {
    r.Field("banner", &AdUnitSet::banner);
    r.Field("interstitial", &AdUnitSet::interstitial);
    r.Field("staticInterstitial", &AdUnitSet::staticInterstitial);
    r.Field("rewarded", &AdUnitSet::rewarded);
    r.Field("appOpen", &AdUnitSet::appOpen);
    r.Field("appOpenStart", &AdUnitSet::appOpenStart);
  }
};

struct MedaitionSetting {
  std::string appId;
  AdUnitSet production;
  AdUnitSet test;

  static void Reflect(auto& r) {
    r.Field("appId", &MedaitionSetting::appId);
    r.Field("production", &MedaitionSetting::production);
    r.Field("test", &MedaitionSetting::test);
  }
};

}  // namespace sky
