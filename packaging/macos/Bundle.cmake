# What Quorix.app carries besides the client, decided apart from the build so that a test can
# check the rules on any system (tests/cmake/MacBundleTest.cmake).
#
# quorix_macos_bundle(<prefix> ENGINE_DIR <dir> SIM_LIBRARY <file> SIM_TOOLS <dir>
#                     BUILD_TYPE <type> RIGHTS_HOLDER <name> [DEMO])
# sets in the caller:
#   <prefix>_COPYRIGHT  the Info.plist's copyright line: "© <year> <rights holder>", the year of
#                   the build (of SOURCE_DATE_EPOCH where it is set, for a reproducible build);
#   <prefix>_NAME   the bundle's name: "Quorix", or "Quorix Demo" for a bundle of the simulated
#                   engine (whose About names the engine's version, "…-sim");
#   <prefix>_PARTS  the engine's files, each "source|destination" with the destination under
#                   Contents: lib_quorix.dylib in Frameworks/, qrx and quorixd in Resources/.
# With ENGINE_DIR, the engine's own files from there (quorixd where the engine ships one);
# without, the simulated engine of the build tree. A Release bundle of the simulated engine is
# refused unless it is asked for as a demonstration (DEMO): an app that users can download must
# not drive a stand-in.
function(quorix_macos_bundle prefix)
  cmake_parse_arguments(PARSE_ARGV 1 arg "DEMO" "ENGINE_DIR;SIM_LIBRARY;SIM_TOOLS;BUILD_TYPE;RIGHTS_HOLDER" "")
  string(TIMESTAMP year "%Y" UTC)
  set(${prefix}_COPYRIGHT "© ${year} ${arg_RIGHTS_HOLDER}" PARENT_SCOPE)
  set(name Quorix)
  set(parts)
  if(arg_ENGINE_DIR)
    foreach(part lib_quorix.dylib qrx)
      if(NOT EXISTS "${arg_ENGINE_DIR}/${part}")
        message(FATAL_ERROR "QUORIX_ENGINE_DIR holds no ${part}: ${arg_ENGINE_DIR}")
      endif()
    endforeach()
    list(APPEND parts "${arg_ENGINE_DIR}/lib_quorix.dylib|Frameworks/lib_quorix.dylib"
                      "${arg_ENGINE_DIR}/qrx|Resources/qrx")
    if(EXISTS "${arg_ENGINE_DIR}/quorixd")
      list(APPEND parts "${arg_ENGINE_DIR}/quorixd|Resources/quorixd")
    endif()
  else()
    if(arg_BUILD_TYPE MATCHES "^(Release|MinSizeRel|RelWithDebInfo)$" AND NOT arg_DEMO)
      message(FATAL_ERROR "a ${arg_BUILD_TYPE} bundle needs the engine: set QUORIX_ENGINE_DIR to the folder "
                          "of its lib_quorix.dylib and qrx, or QUORIX_DEMO_BUNDLE=ON for a demonstration "
                          "bundle of the simulated engine")
    endif()
    if(arg_DEMO)
      set(name "Quorix Demo")
    endif()
    list(APPEND parts "${arg_SIM_LIBRARY}|Frameworks/lib_quorix.dylib"
                      "${arg_SIM_TOOLS}/qrx|Resources/qrx"
                      "${arg_SIM_TOOLS}/quorixd|Resources/quorixd")
  endif()
  set(${prefix}_NAME "${name}" PARENT_SCOPE)
  set(${prefix}_PARTS "${parts}" PARENT_SCOPE)
endfunction()
