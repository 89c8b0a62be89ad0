# Every header of a module compiles on its own. `cmake --build build --target check_headers`
# compiles, for each header, a generated .cpp that includes nothing else, with the flags (and the
# warnings) of the module the header belongs to. A header that leans on what its includer happened
# to include first breaks the first new file that includes it alone, or a user of the package.
#
# A header belongs to the module that compiles the .cpp of the same name; the rest, to the first
# module of its folder. Headers of a nested module folder are that module's, and browser-only
# headers (web/) are checked only in the browser build.

function(_bw_module_headers target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(exclude ${target} BW_HEADERS_EXCLUDE)
  # CONFIGURE_DEPENDS: a header added after the configure step is checked from the next build on.
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
  set(kept "")
  foreach(header ${headers})
    _bw_in_nested_module(${dir} ${header} nested)
    file(RELATIVE_PATH rel ${dir} ${header})
    string(REGEX MATCH "^[^/]+" first "${rel}")
    if(nested OR (exclude AND first IN_LIST exclude) OR (NOT BW_WEB AND rel MATCHES "(^|/)web/"))
      continue()
    endif()
    list(APPEND kept ${header})
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

function(bw_add_header_check)
  get_property(modules GLOBAL PROPERTY BW_MODULE_TARGETS)
  # First the headers of each module's own sources, then what is left in its folder.
  set(claimed "")
  foreach(t ${modules})
    set(headers_${t} "")
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    foreach(s ${sources})
      get_filename_component(s ${s} ABSOLUTE BASE_DIR ${dir})
      string(REGEX REPLACE "\\.cpp$" ".h" h ${s})
      if(EXISTS ${h} AND NOT h IN_LIST claimed)
        list(APPEND headers_${t} ${h})
        list(APPEND claimed ${h})
      endif()
    endforeach()
  endforeach()
  foreach(t ${modules})
    _bw_module_headers(${t} headers)
    foreach(h ${headers})
      if(NOT h IN_LIST claimed)
        list(APPEND headers_${t} ${h})
        list(APPEND claimed ${h})
      endif()
    endforeach()
  endforeach()

  add_custom_target(check_headers)
  foreach(t ${modules})
    set(units "")
    foreach(h ${headers_${t}})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${h})
      set(unit ${CMAKE_BINARY_DIR}/header-check/${rel}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${rel}\"\n")
      list(APPEND units ${unit})
    endforeach()
    if(units)
      add_library(${t}_header_check OBJECT EXCLUDE_FROM_ALL ${units})
      # The module's private dependencies too: its internal headers may use them.
      get_target_property(deps ${t} LINK_LIBRARIES)
      target_link_libraries(${t}_header_check PRIVATE ${t} ${deps})
      add_dependencies(check_headers ${t}_header_check)
    endif()
  endforeach()
endfunction()
