// Registers the audio module's component types (AudioSource, AudioListener) with the content loader.
// Called from the application's one list of types and by tests that load sounds from content.
#pragma once

namespace sky {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace sky
