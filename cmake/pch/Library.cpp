// The library that carries the precompiled header for libraries.
