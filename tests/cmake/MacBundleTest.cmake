# The macOS bundle's rules, checked on any system: which engine the bundle carries and under what
# name, when a Release bundle is refused, and the Info.plist fields the build fills in.
#   cmake -DSOURCE_DIR=<source> -DWORK_DIR=<scratch> -P MacBundleTest.cmake
include(${SOURCE_DIR}/packaging/macos/Bundle.cmake)

set(failures 0)
function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}:\n  got      ${actual}\n  expected ${expected}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(engine ${WORK_DIR}/engine)
file(MAKE_DIRECTORY ${engine})
file(TOUCH ${engine}/lib_quorix.dylib ${engine}/qrx)

# The engine's own files, in a Release build; quorixd only where the engine ships one.
quorix_macos_bundle(b ENGINE_DIR ${engine} SIM_LIBRARY /b/lib/lib_quorix.dylib SIM_TOOLS /b/share/quorix
                    BUILD_TYPE Release RIGHTS_HOLDER "Quorix Networks")
expect("name with an engine" "${b_NAME}" "Quorix")
expect("parts with an engine" "${b_PARTS}"
       "${engine}/lib_quorix.dylib|Frameworks/lib_quorix.dylib;${engine}/qrx|Resources/qrx")
file(TOUCH ${engine}/quorixd)
quorix_macos_bundle(b ENGINE_DIR ${engine} BUILD_TYPE Release)
list(GET b_PARTS 2 daemon)
expect("the engine's daemon" "${daemon}" "${engine}/quorixd|Resources/quorixd")

# The simulated engine: a Debug bundle as it is, a Release one only as a demonstration.
set(simulated "/b/lib/lib_quorix.dylib|Frameworks/lib_quorix.dylib;/b/share/quorix/qrx|Resources/qrx;/b/share/quorix/quorixd|Resources/quorixd")
quorix_macos_bundle(b SIM_LIBRARY /b/lib/lib_quorix.dylib SIM_TOOLS /b/share/quorix BUILD_TYPE Debug)
expect("name of a Debug bundle" "${b_NAME}" "Quorix")
expect("parts of a Debug bundle" "${b_PARTS}" "${simulated}")
quorix_macos_bundle(b SIM_LIBRARY /b/lib/lib_quorix.dylib SIM_TOOLS /b/share/quorix BUILD_TYPE Release DEMO)
expect("name of a demonstration" "${b_NAME}" "Quorix Demo")
expect("parts of a demonstration" "${b_PARTS}" "${simulated}")

# Refusals end the configuration, saying why; each in a process of its own.
function(expect_refusal what message)
  file(WRITE ${WORK_DIR}/refused.cmake
       "include(${SOURCE_DIR}/packaging/macos/Bundle.cmake)\nquorix_macos_bundle(b ${ARGN})\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK_DIR}/refused.cmake RESULT_VARIABLE code ERROR_VARIABLE err)
  string(REPLACE "\n" " " err "${err}")
  if(code EQUAL 0 OR NOT err MATCHES "${message}")
    message(SEND_ERROR "${what}: exit ${code}, said: ${err}")
  endif()
endfunction()
expect_refusal("a Release bundle of the simulated engine" "needs the engine: set QUORIX_ENGINE_DIR"
               SIM_LIBRARY /b/lib/lib_quorix.dylib SIM_TOOLS /b/share/quorix BUILD_TYPE Release)
file(MAKE_DIRECTORY ${WORK_DIR}/partial)
file(TOUCH ${WORK_DIR}/partial/lib_quorix.dylib)
expect_refusal("an engine folder without qrx" "QUORIX_ENGINE_DIR holds no qrx" ENGINE_DIR ${WORK_DIR}/partial
               BUILD_TYPE Release)

# The Info.plist as CMake fills it in for the bundle.
quorix_macos_bundle(b ENGINE_DIR ${engine} BUILD_TYPE Release RIGHTS_HOLDER "Quorix Networks")
set(MACOSX_BUNDLE_EXECUTABLE_NAME Quorix)
set(MACOSX_BUNDLE_GUI_IDENTIFIER net.quorix.Quorix)
set(MACOSX_BUNDLE_BUNDLE_NAME "${b_NAME}")
set(MACOSX_BUNDLE_SHORT_VERSION_STRING 1.0.15)
set(MACOSX_BUNDLE_BUNDLE_VERSION 1.0.15)
set(MACOSX_BUNDLE_COPYRIGHT "${b_COPYRIGHT}")
set(CMAKE_OSX_DEPLOYMENT_TARGET 12.0)
configure_file(${SOURCE_DIR}/packaging/macos/Info.plist.in ${WORK_DIR}/Info.plist)
file(READ ${WORK_DIR}/Info.plist plist)
function(expect_key key value)
  if(NOT plist MATCHES "<key>${key}</key>[ \t\n]*<string>([^<]*)</string>")
    message(SEND_ERROR "Info.plist has no ${key}")
  endif()
  expect("Info.plist ${key}" "${CMAKE_MATCH_1}" "${value}")
endfunction()
string(TIMESTAMP year "%Y" UTC)
expect_key(LSMinimumSystemVersion 12.0)
expect_key(CFBundleIconFile Quorix)
expect_key(NSHumanReadableCopyright "© ${year} Quorix Networks")
expect_key(CFBundleExecutable Quorix)
expect_key(CFBundleShortVersionString 1.0.15)
if(plist MATCHES "\\$\\{")
  message(SEND_ERROR "Info.plist keeps a variable it was not given")
endif()
if(NOT EXISTS ${SOURCE_DIR}/packaging/macos/Quorix.icns)
  message(SEND_ERROR "no packaging/macos/Quorix.icns for CFBundleIconFile")
endif()
