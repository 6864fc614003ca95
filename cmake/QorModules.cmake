# Helpers that build the suite's loadable modules and their launchers.

# A program module: a shared object exporting WinMain, found by the desktop under NAME.
# PICTURES as for a library module.
function(qor_program_module name)
  cmake_parse_arguments(ARG "" "RESOURCES;PICTURES" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  if(ARG_PICTURES)
    qor_pictures(${ARG_PICTURES})
  endif()
  set(QOR_RESOURCE_PICTURES ${ARG_PICTURES})
  _qor_module_common(${name} "${ARG_RESOURCES}" "${ARG_LIBS}")
endfunction()

# A library module: a shared object loaded by name through LoadLibrary.
# PICTURES names a set of tools/pictures whose drawn files the resource script can name.
function(qor_library_module name)
  cmake_parse_arguments(ARG "" "RESOURCES;PICTURES" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  if(ARG_PICTURES)
    qor_pictures(${ARG_PICTURES})
  endif()
  set(QOR_RESOURCE_PICTURES ${ARG_PICTURES})
  _qor_module_common(${name} "${ARG_RESOURCES}" "${ARG_LIBS}")
endfunction()

# Draws the pictures of a set (tools/pictures/<set>_pictures.py) into the build's pictures/<set>.
function(qor_pictures set)
  set(dir ${CMAKE_BINARY_DIR}/pictures/${set})
  set(stamp ${dir}/.drawn)
  if(NOT TARGET pictures_${set})
    file(GLOB generator CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/pictures/*.py)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pictures/generate.py ${dir} ${set}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${generator}
      COMMENT "Drawing the pictures of ${set}")
    add_custom_target(pictures_${set} DEPENDS ${stamp})
  endif()
endfunction()

function(_qor_module_common name resources libs)
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${QOR_MODULE_DIR}
    CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(${name} PRIVATE platform ${libs})
  if(resources)
    qor_add_resources(${name} ${resources})
  else()
    qor_add_resources(${name} "")
  endif()
endfunction()

# The thin executable that starts a desktop with the named module as its first task, or hands its
# command line to the user's running desktop.
function(qor_launcher exe module)
  add_executable(${exe} ${CMAKE_SOURCE_DIR}/platform/launcher/Launcher.cpp)
  target_compile_definitions(${exe} PRIVATE QOR_LAUNCH_MODULE="${module}")
  target_link_libraries(${exe} PRIVATE platform)
  add_dependencies(${exe} ${module})
endfunction()

# Compiles a resource script into the module (an empty table when there is none).
function(qor_add_resources target script)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(pictureArgs "")
  set(pictureDeps "")
  if(QOR_RESOURCE_PICTURES)
    set(pictureArgs -I ${CMAKE_BINARY_DIR}/pictures/${QOR_RESOURCE_PICTURES})
    set(pictureDeps ${CMAKE_BINARY_DIR}/pictures/${QOR_RESOURCE_PICTURES}/.drawn)
  endif()
  if(script)
    get_filename_component(abs ${script} ABSOLUTE)
    add_custom_command(OUTPUT ${out}
      COMMAND rescomp ${pictureArgs} ${abs} -o ${out}
      DEPENDS rescomp ${abs} ${pictureDeps}
      IMPLICIT_DEPENDS CXX ${abs}
      COMMENT "Compiling resources of ${target}")
  else()
    add_custom_command(OUTPUT ${out}
      COMMAND rescomp --empty -o ${out}
      DEPENDS rescomp
      COMMENT "Empty resources of ${target}")
  endif()
  target_sources(${target} PRIVATE ${out})
endfunction()

# A screen saver's program file NAME.SCR in the old executable layout, carrying `description`,
# written beside the modules (the desktop puts it in the Windows folder). Built with `module`.
function(qor_screen_saver_file module fileStem description)
  set(out ${QOR_MODULE_DIR}/${fileStem}.SCR)
  add_custom_command(OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/scrfile/make_scr.py ${out} "${description}"
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/scrfile/make_scr.py
    COMMENT "Writing the saver file ${fileStem}.SCR")
  add_custom_target(${fileStem}_scr DEPENDS ${out})
  add_dependencies(${module} ${fileStem}_scr)
endfunction()
