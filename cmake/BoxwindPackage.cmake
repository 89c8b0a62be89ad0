# The installable package: the engine and the service layer as one CMake package with components,
#   find_package(Boxwind 0.1 REQUIRED COMPONENTS foundation navigation backend)
# plus a pkg-config file per component (boxwind-<component>.pc) for builds without CMake.
#
# Design decisions:
# - A module's component is its top-level folder (engine, foundation, numbers, navigation, backend,
#   analytics); a module elsewhere joins only by naming one (the stat store names "stats"). The
#   game's own modules and the tools are never installed.
# - Component dependencies and the outside packages each component needs are read off the
#   targets' link lists when the build is generated, so a new module needs no edit here.
# - Headers install under include/boxwind/ with the paths the source tree uses, so code includes
#   "backend/core/TavGm.h" the same way inside and outside this repository.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(BW_PACKAGE_FOLDERS engine foundation numbers navigation backend analytics)
set(BW_PACKAGE_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Boxwind)

# Outside targets and how a consumer finds them: the CMake call, and the pkg-config name.
set(_bw_outside_fmt::fmt "find_dependency(fmt)|fmt")
set(_bw_outside_glm::glm "find_dependency(glm)|glm")
set(_bw_outside_nlohmann_json::nlohmann_json "find_dependency(nlohmann_json 3)|nlohmann_json")
set(_bw_outside_SDL2::SDL2 "find_dependency(SDL2 CONFIG)|sdl2")
set(_bw_outside_CURL::libcurl "find_dependency(CURL)|libcurl")
set(_bw_outside_SQLite::SQLite3 "find_dependency(SQLite3)|sqlite3")
set(_bw_outside_Threads::Threads "find_dependency(Threads)|")
foreach(pc EPOXY:epoxy STB:stb IMGUI:imgui BULLET:bullet MHD:libmicrohttpd)
  string(REPLACE ":" ";" pc ${pc})
  list(GET pc 0 var)
  list(GET pc 1 name)
  set(_bw_outside_PkgConfig::${var} "find_dependency(PkgConfig)\nif(NOT TARGET PkgConfig::${var})\n  pkg_check_modules(${var} REQUIRED IMPORTED_TARGET ${name})\nendif()|${name}")
endforeach()

# True when a folder between base and the header has a CMakeLists.txt of its own (that folder is
# a module of its own, which installs and checks its headers itself). The header check uses it too.
function(_bw_in_nested_module base header out)
  set(${out} FALSE PARENT_SCOPE)
  get_filename_component(dir ${header} DIRECTORY)
  while(NOT dir STREQUAL base)
    if(EXISTS ${dir}/CMakeLists.txt)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
endfunction()

# Called by bw_module: installs the target and its headers when it belongs to a component.
function(bw_package_module target component headers_exclude)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT component)
    string(REGEX MATCH "^[^/]+" top "${rel}")
    if(NOT top IN_LIST BW_PACKAGE_FOLDERS)
      return()
    endif()
    set(component ${top})
  endif()
  set_property(GLOBAL APPEND PROPERTY BW_PACKAGE_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY BW_PACKAGE_COMPONENTS ${component})
  set_target_properties(${target} PROPERTIES BW_COMPONENT ${component} EXPORT_NAME ${target})
  install(TARGETS ${target} EXPORT Boxwind-${component}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component})
  file(GLOB_RECURSE headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header ${headers})
    _bw_in_nested_module(${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${header} nested)
    string(REGEX MATCH "^[^/]+" first "${header}")
    if(nested OR (headers_exclude AND first IN_LIST headers_exclude))
      continue()
    endif()
    get_filename_component(dir ${header} DIRECTORY)
    install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/boxwind/${rel}/${dir} COMPONENT ${component})
  endforeach()
endfunction()

# A link item as the consumer sees it: generator wrappers of the build tree drop out.
function(_bw_link_name item out)
  set(${out} "" PARENT_SCOPE)
  if(item MATCHES "^\\$<BUILD_INTERFACE:")
    return()
  endif()
  string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
  set(${out} "${item}" PARENT_SCOPE)
endfunction()

# Writes BoxwindConfig.cmake, the version file, the export sets and the pkg-config files. Called
# once, after every module is defined.
function(bw_write_package)
  get_property(targets GLOBAL PROPERTY BW_PACKAGE_TARGETS)
  get_property(components GLOBAL PROPERTY BW_PACKAGE_COMPONENTS)
  list(REMOVE_DUPLICATES components)
  foreach(comp ${components})
    set(deps_${comp} "")
    set(find_${comp} "")
    set(pc_${comp} "")
    set(targets_${comp} "")
  endforeach()
  foreach(t ${targets})
    get_target_property(comp ${t} BW_COMPONENT)
    list(APPEND targets_${comp} ${t})
    get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    set(tdeps_${t} "")
    foreach(item ${links})
      _bw_link_name("${item}" name)
      if(NOT name)
        continue()
      elseif(TARGET ${name})
        get_target_property(other ${name} BW_COMPONENT)
        if(other)
          list(APPEND tdeps_${t} ${name})
          if(NOT other STREQUAL comp)
            list(APPEND deps_${comp} ${other})
          endif()
        elseif(DEFINED _bw_outside_${name})
          string(REPLACE "|" ";" how "${_bw_outside_${name}}")
          list(GET how 0 call)
          list(GET how 1 pcname)
          list(APPEND find_${comp} "${call}")
          list(APPEND pc_${comp} ${pcname})
        else()
          message(FATAL_ERROR "Package component ${comp}: ${t} links ${name}, which is neither a package "
                              "target nor a known outside target (add it to cmake/BoxwindPackage.cmake)")
        endif()
      endif()
    endforeach()
  endforeach()

  # Components in dependency order, each one's full closure first.
  set(ordered "")
  set(pending ${components})
  while(pending)
    set(progress FALSE)
    foreach(comp ${pending})
      list(REMOVE_DUPLICATES deps_${comp})
      set(ready TRUE)
      foreach(d ${deps_${comp}})
        if(NOT d IN_LIST ordered)
          set(ready FALSE)
        endif()
      endforeach()
      if(ready)
        list(APPEND ordered ${comp})
        list(REMOVE_ITEM pending ${comp})
        set(progress TRUE)
      endif()
    endforeach()
    if(NOT progress)
      message(FATAL_ERROR "Package components depend on each other in a cycle: ${pending}")
    endif()
  endwhile()

  set(table "")
  foreach(comp ${ordered})
    # The umbrella target: Boxwind::<component> links every library of the component.
    add_library(bw_package_${comp} INTERFACE)
    target_link_libraries(bw_package_${comp} INTERFACE ${targets_${comp}})
    set_target_properties(bw_package_${comp} PROPERTIES EXPORT_NAME ${comp})
    install(TARGETS bw_package_${comp} EXPORT Boxwind-${comp} COMPONENT ${comp})
    install(EXPORT Boxwind-${comp} NAMESPACE Boxwind:: DESTINATION ${BW_PACKAGE_CONFIG_DIR}
      FILE Boxwind-${comp}-targets.cmake COMPONENT ${comp})
    list(REMOVE_DUPLICATES find_${comp})
    string(REPLACE ";" "\n" finds "${find_${comp}}")
    file(WRITE ${CMAKE_BINARY_DIR}/package/Boxwind-${comp}-dependencies.cmake
         "# Outside packages the ${comp} component needs.\n${finds}\n")
    install(FILES ${CMAKE_BINARY_DIR}/package/Boxwind-${comp}-dependencies.cmake
      DESTINATION ${BW_PACKAGE_CONFIG_DIR} COMPONENT ${comp})
    string(APPEND table "set(_boxwind_depends_${comp} \"${deps_${comp}}\")\n")
    _bw_write_pkgconfig(${comp})
  endforeach()
  string(APPEND table "set(_boxwind_components \"${ordered}\")\n")
  set(BW_COMPONENT_TABLE "${table}")
  configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/BoxwindConfig.cmake.in
    ${CMAKE_BINARY_DIR}/package/BoxwindConfig.cmake INSTALL_DESTINATION ${BW_PACKAGE_CONFIG_DIR})
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/BoxwindConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/package/BoxwindConfig.cmake ${CMAKE_BINARY_DIR}/package/BoxwindConfigVersion.cmake
    DESTINATION ${BW_PACKAGE_CONFIG_DIR})
endfunction()

# boxwind-<component>.pc. Static libraries: a library comes before the ones it uses.
function(_bw_write_pkgconfig comp)
  set(order "")
  set(pending ${targets_${comp}})
  while(pending)
    foreach(t ${pending})
      set(used_by_pending FALSE)
      foreach(o ${pending})
        if(t IN_LIST tdeps_${o} AND NOT o STREQUAL t)
          set(used_by_pending TRUE)
        endif()
      endforeach()
      if(NOT used_by_pending)
        list(APPEND order ${t})
        list(REMOVE_ITEM pending ${t})
        break()
      endif()
    endforeach()
  endwhile()
  set(libs "")
  foreach(t ${order})
    string(APPEND libs " -l${t}")
  endforeach()
  set(requires "")
  foreach(d ${deps_${comp}})
    list(APPEND requires boxwind-${d})
  endforeach()
  list(APPEND requires ${pc_${comp}})
  list(REMOVE_DUPLICATES requires)
  list(REMOVE_ITEM requires "")
  string(REPLACE ";" ", " requires "${requires}")
  # The prefix is found from the file's own place, so the tree can be installed anywhere.
  string(REGEX REPLACE "[^/]+" ".." up "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  file(WRITE ${CMAKE_BINARY_DIR}/package/boxwind-${comp}.pc
"prefix=\${pcfiledir}/${up}
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}/boxwind
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}

Name: boxwind-${comp}
Description: Boxwind ${comp} component
Version: ${PROJECT_VERSION}
Requires: ${requires}
Cflags: -I\${includedir} -DGLM_ENABLE_EXPERIMENTAL -DGLM_FORCE_SILENT_WARNINGS
Libs: -L\${libdir}${libs} -lpthread -ldl
")
  install(FILES ${CMAKE_BINARY_DIR}/package/boxwind-${comp}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT ${comp})
endfunction()
