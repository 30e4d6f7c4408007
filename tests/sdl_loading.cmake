# Neither build links SDL2, and only the window host loads it: the headless
# and terminal hosts pay nothing for the window (the terminal's part is
# TerminalInTmux.TheTerminalHostMapsNoWindowLibrary).
add_test(NAME Libraries.NoSdlLinked
  COMMAND sh -c "for binary; do ! readelf -d \"$binary\" | grep -E 'NEEDED.*(SDL|X11|wayland|pulse)' || exit 1; done"
    sh $<TARGET_FILE:reader_text> $<TARGET_FILE:reader>)
if(TARGET host_window)
  add_test(NAME Libraries.SdlLoadedOnlyByTheWindowHost
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/support/sdl_loading_check.sh
      $<TARGET_FILE:reader> $<TARGET_FILE:reader_text> ${SAMPLE_ISSUE_DIR})
endif()
