# JUCE with the VST3 and LV2 formats' host sides, for the executables that load the built bundles
# as a host does (the bundle tests and the bundle start-up bench). The plug-in must not carry the
# host sides, so this is a JUCE of its own: one library, compiled once and linked by each of them.
add_library(KorvantaPluginHost STATIC)
target_compile_definitions(KorvantaPluginHost PUBLIC
    JUCE_STANDALONE_APPLICATION=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    # The bundle tests run the message loop while a host's audio thread plays.
    JUCE_MODAL_LOOPS_PERMITTED=1)
target_link_libraries(KorvantaPluginHost
    PRIVATE juce::juce_audio_processors
    # This Debian JUCE reads images through the system's libpng and libjpeg; an app target of
    # JUCE's links them itself, a library must ask.
    PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS juce::juce_recommended_config_flags)
# Its users include JUCE's headers with the module settings the library was compiled with.
target_compile_definitions(KorvantaPluginHost INTERFACE $<TARGET_PROPERTY:KorvantaPluginHost,COMPILE_DEFINITIONS>)
target_include_directories(KorvantaPluginHost INTERFACE $<TARGET_PROPERTY:KorvantaPluginHost,INCLUDE_DIRECTORIES>)
