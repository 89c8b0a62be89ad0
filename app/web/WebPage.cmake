# build-web/bin/boxwind.html (+ .js, .wasm, .data): the game as a page. The assets and the two
# DejaVu faces are packed into boxwind.data at the paths the desktop build reads them from.
add_executable(boxwind web/WebMain.cpp web/PageHooks.cpp)
set_target_properties(boxwind PROPERTIES SUFFIX ".html")
target_compile_definitions(boxwind PRIVATE BW_VERSION="${PROJECT_VERSION}")
target_link_libraries(boxwind PRIVATE boxwind_app)
set(_fonts /usr/share/fonts/truetype/dejavu)
target_link_options(boxwind PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${_fonts}/DejaVuSans.ttf@${_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${_fonts}/DejaVuSans-Bold.ttf@${_fonts}/DejaVuSans-Bold.ttf")
set_property(TARGET boxwind APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html)
