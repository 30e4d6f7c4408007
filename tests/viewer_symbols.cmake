# reader_text holds no code of the picture viewer: none of the functions
# defined by the objects of src/picture is linked into it, and reader has
# every global one of them.
add_test(NAME ViewerSymbols.OnlyInTheFullBuild
  COMMAND ${CMAKE_COMMAND}
    -DREADER=$<TARGET_FILE:reader>
    -DREADER_TEXT=$<TARGET_FILE:reader_text>
    "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:program_full>,|>|$<JOIN:$<TARGET_OBJECTS:pcx_decoding>,|>"
    -P ${CMAKE_CURRENT_SOURCE_DIR}/support/viewer_symbols_check.cmake)

# reader_text never draws with libchafa: neither it nor glib is among the
# libraries it needs, while reader needs libchafa.
add_test(NAME Libraries.TextBuildNeedsNoChafa
  COMMAND sh -c "! readelf -d \"$1\" | grep -E 'NEEDED.*(chafa|glib)' && readelf -d \"$2\" | grep -q 'NEEDED.*chafa'"
    sh $<TARGET_FILE:reader_text> $<TARGET_FILE:reader>)
