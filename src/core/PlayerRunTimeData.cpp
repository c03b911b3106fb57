/*
 * Keeps one live collector per level and hands its totals to the data handler as two separate
 * currency changes.
 */
#include "core/PlayerRunTimeData.h"

#include "core/DataHandler.h"
#include "core/Statics.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {

void PlayerRunTimeData::OnWake() {
  if (instance && instance.Get() != this) {
    GetEngine().Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(instance, this);
}

void PlayerRunTimeData::SavePlayerData() {
  DataHandler* handler = DataHandler::Instance();
  std::shared_ptr<const Statics> ids = Statics::Instance();
  if (handler == nullptr || ids == nullptr) return;
  // Totals are copied and zeroed before the first credit; the early return above leaves them
  // uncleared.
  const int cash = coinGaned;
  const int gold = goldGained;
  coinGaned = 0;
  goldGained = 0;
  handler->IncreamentData(ids->cash, cash);
  handler->IncreamentData(ids->gold, gold);
}

}  // namespace sky
