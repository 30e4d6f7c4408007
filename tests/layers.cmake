# The layers meet only through the platform: the program includes no host,
# renderer or front-end library header, and the hosts, the renderers and the
# platform include no program header.
set(src ${PROJECT_SOURCE_DIR}/src)
add_test(NAME Layers.ProgramIncludesOnlyPlatformHeaders
  COMMAND sh -c "! grep -rnE '#include [<\"](hosts/|render/|ncurses|curses|chafa|SDL|CLI/)' \
    ${src}/main ${src}/menu ${src}/screen ${src}/colours ${src}/article ${src}/picture")
add_test(NAME Layers.HostsAndPlatformIncludeNoProgramHeader
  COMMAND sh -c "! grep -rnE '#include \"(main|menu|screen|colours|article|picture)/' \
    ${src}/hosts ${src}/render ${src}/platform ${src}/menu_file")
