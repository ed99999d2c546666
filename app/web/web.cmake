# The browser build: the game as index.html with its .js, .wasm and .data beside it, in
# ZD_WEB_OUT. Included by the top CMakeLists.txt when building with emcmake.
zd_sources(ZD_APP_SRC app)
# The command line's tools (store, balance) and its parser stay on the desktop.
list(FILTER ZD_APP_SRC EXCLUDE REGEX ".*/app/(main|web_main|cli|number_args|balance|store_command)\\.cpp$")
add_library(zd_app STATIC ${ZD_APP_SRC})
target_compile_options(zd_app PRIVATE ${ZD_WARNINGS})
target_link_libraries(zd_app PUBLIC zd_content)

add_executable(zandrivo_web app/web_main.cpp)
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
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/music@/share/zandrivo/data/music")
set_target_properties(zandrivo_web PROPERTIES
  OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${ZD_WEB_OUT}
  LINK_DEPENDS "${_shell};${_pre};${CMAKE_SOURCE_DIR}/app/web/library.js")
