# Sound: libsndfile decodes sampled files, FluidSynth renders MIDI (platform layer only).
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
target_link_libraries(talemill_platform PRIVATE PkgConfig::SNDFILE PkgConfig::FLUIDSYNTH)
