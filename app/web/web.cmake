# The browser build: the game as index.html with its .js, .wasm and .data beside it, in
# ZD_WEB_OUT. Included by the top CMakeLists.txt when building with emcmake.
zd_sources(ZD_APP_SRC app)
# The command line's tools (store, balance) and its parser stay on the desktop.
list(FILTER ZD_APP_SRC EXCLUDE REGEX ".*/app/(main|web_main|cli|number_args|balance|store_command)\\.cpp$")
add_library(zd_app STATIC ${ZD_APP_SRC})
target_compile_options(zd_app PRIVATE ${ZD_WARNINGS})
target_link_libraries(zd_app PUBLIC zd_content)

# The browser's mixer plays no MIDI: each piece is recorded here through the soundfont the
# desktop plays it with, at the gain the desktop's synthesiser has at full music volume, and
# packed as OGG Vorbis (quality 2, about 540 KB for the three).
find_program(ZD_FLUIDSYNTH fluidsynth REQUIRED)
find_program(ZD_OGGENC oggenc REQUIRED)
set(ZD_WEB_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH
  "The General MIDI soundfont the web build's music is recorded with")
set(_music ${CMAKE_BINARY_DIR}/music)
set(_recordings)
foreach(track menu win lose)
  set(_mid ${CMAKE_SOURCE_DIR}/data/music/${track}.mid)
  add_custom_command(OUTPUT ${_music}/${track}.ogg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_music}
    COMMAND ${ZD_FLUIDSYNTH} -ni -q -g 1.2 -r 44100 -T wav -F ${_music}/${track}.wav
      ${ZD_WEB_SOUNDFONT} ${_mid}
    COMMAND ${ZD_OGGENC} -Q -q 2 -o ${_music}/${track}.ogg ${_music}/${track}.wav
    COMMAND ${CMAKE_COMMAND} -E rm -f ${_music}/${track}.wav
    DEPENDS ${_mid} ${ZD_WEB_SOUNDFONT}
    COMMENT "Recording the ${track} music for the web"
    VERBATIM)
  list(APPEND _recordings ${_music}/${track}.ogg)
endforeach()
add_custom_target(zd_web_music DEPENDS ${_recordings})
# The page's icon (tab, phone home screen) beside index.html.
configure_file(${CMAKE_SOURCE_DIR}/data/zandrivo.png ${ZD_WEB_OUT}/zandrivo.png COPYONLY)

add_executable(zandrivo_web app/web_main.cpp)
add_dependencies(zandrivo_web zd_web_music)
target_compile_options(zandrivo_web PRIVATE ${ZD_WARNINGS})
target_link_libraries(zandrivo_web PRIVATE zd_app)
set(_fonts /usr/share/fonts/truetype/dejavu)
set(_shell ${CMAKE_SOURCE_DIR}/app/web/shell.html)
set(_pre ${CMAKE_SOURCE_DIR}/app/web/pre.js)
target_link_options(zandrivo_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall']"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/app/web/library.js"
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${_shell}" "SHELL:--pre-js ${_pre}"
  # The fonts at the path the game reads them from (SHELL: keeps CMake from merging the two).
  "SHELL:--preload-file ${_fonts}/DejaVuSans.ttf@${_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${_fonts}/DejaVuSans-Bold.ttf@${_fonts}/DejaVuSans-Bold.ttf"
  # Where platform/core/data_files.cpp looks beside an executable in "/".
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/CREDITS@/share/zandrivo/CREDITS"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/LICENSE@/share/zandrivo/LICENSE"
  "SHELL:--preload-file ${_music}@/share/zandrivo/data/music")
set_target_properties(zandrivo_web PROPERTIES
  OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${ZD_WEB_OUT}
  # The packed files too: a changed CREDITS has to reach index.data.
  LINK_DEPENDS "${_shell};${_pre};${CMAKE_SOURCE_DIR}/app/web/library.js;${_recordings};${CMAKE_SOURCE_DIR}/CREDITS;${CMAKE_SOURCE_DIR}/LICENSE")
