# Nothing beyond SDL2, libpng and dl for the base layer (linked in src/CMakeLists.txt).
