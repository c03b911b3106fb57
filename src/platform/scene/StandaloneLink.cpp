// Intentionally empty: the shared object skyhook_scene_standalone is the scene library alone, linked to prove it
// needs nothing from the engine (see CMakeLists.txt).
