# reader_text holds no code of the picture viewer: none of the functions
# defined by the objects of src/picture is linked into it, and reader has
# every global one of them.
add_test(NAME ViewerSymbols.OnlyInTheFullBuild
  COMMAND ${CMAKE_COMMAND}
    -DREADER=$<TARGET_FILE:reader>
    -DREADER_TEXT=$<TARGET_FILE:reader_text>
    "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:program_full>,|>|$<JOIN:$<TARGET_OBJECTS:pcx_decoding>,|>"
    -P ${CMAKE_CURRENT_SOURCE_DIR}/support/viewer_symbols_check.cmake)

# Neither build links libchafa or glib: the terminal host draws its pictures
# itself, and the build without the viewer carries no picture library of a
# program's own.
add_test(NAME Libraries.NoChafaNorGlib
  COMMAND sh -c "for binary; do ! readelf -d \"$binary\" | grep -E 'NEEDED.*(chafa|glib)' || exit 1; done"
    sh $<TARGET_FILE:reader_text> $<TARGET_FILE:reader>)
