# Installs the build into a scratch prefix, checks every installed piece is where desktops look for it, then
# runs the installed program headless for 60 frames from an unrelated folder, with its data under a scratch
# XDG data home, and checks it used the installed content and wrote its save there.
# cmake -DBUILD_DIR=... -DPREFIX=... -P InstalledTreeTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}): ${err}")
endif()
foreach(piece bin/skyhook share/skyhook/content/scenes/Base.json share/skyhook/content/scenes/Envoirnment_b.json
        share/skyhook/content/font-atlases/DejaVuSans-48.sdf
        share/applications/skyhook.desktop share/icons/hicolor/256x256/apps/skyhook.png share/man/man6/skyhook.6)
  if(NOT EXISTS ${PREFIX}/${piece})
    message(FATAL_ERROR "not installed: ${piece}")
  endif()
endforeach()
# The icon is the size its folder says.
file(READ ${PREFIX}/share/icons/hicolor/256x256/apps/skyhook.png header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
if(NOT size STREQUAL "0000010000000100")
  message(FATAL_ERROR "the icon is not 256x256 (PNG header size field ${size})")
endif()

set(elsewhere ${PREFIX}/elsewhere)
set(xdg ${PREFIX}/xdg-data)
file(MAKE_DIRECTORY ${elsewhere})
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${xdg} ${PREFIX}/bin/skyhook --headless --frames 60
                WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${status}:\n${out}\n${err}")
endif()
string(FIND "${out}${err}" "[error]" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the installed game logged an error:\n${out}\n${err}")
endif()
string(FIND "${out}${err}" "content folder: ${PREFIX}/share/skyhook/content" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not use the installed content:\n${out}")
endif()
string(FIND "${out}${err}" "ran 60 frames" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not run 60 frames:\n${out}")
endif()
file(GLOB saves ${xdg}/skyhook/HeliData_*)
if(NOT saves)
  message(FATAL_ERROR "no save file under the XDG data home ${xdg}/skyhook")
endif()
file(REMOVE_RECURSE ${PREFIX})
