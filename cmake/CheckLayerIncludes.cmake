# Checks that every file of the program's layers includes, of the project's
# own headers, only those of its own layer, of core/, or of a layer that it
# declares (kepstamp_library and kepstamp_headers in
# cmake/KepstampLibrary.cmake record the layers and what they declare).
#
#   cmake -DSOURCE_DIR=<source root> -DLAYERS_FILE=<layers> -P CheckLayerIncludes.cmake
#
# LAYERS_FILE holds one layer a line: NAME|FOLDER|FILES|DEPENDS, with FILES
# and DEPENDS separated by commas; FILES is * for every file of the folder
# that no other layer claims.
cmake_minimum_required(VERSION 3.21)
file(STRINGS "${LAYERS_FILE}" layers)
set(names "")
foreach(entry IN LISTS layers)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 folder)
  list(GET parts 2 files)
  list(GET parts 3 depends)
  string(REPLACE "," ";" files "${files}")
  string(REPLACE "," ";" depends "${depends}")
  set(folder_of_${name} "${folder}")
  set(files_of_${name} "${files}")
  set(depends_of_${name} "${depends}")
  list(APPEND names ${name})
endforeach()

# The layer of each file: the files a layer names first, then the rest of
# each folder.
set(paths "")
foreach(name IN LISTS names)
  if(NOT files_of_${name} STREQUAL "*")
    foreach(file IN LISTS files_of_${name})
      set(path "${folder_of_${name}}/${file}")
      set(owner_of_${path} ${name})
      list(APPEND paths "${path}")
    endforeach()
  endif()
endforeach()
foreach(name IN LISTS names)
  if(files_of_${name} STREQUAL "*")
    # A layer's folders below its own (platform/posix, platform/win32) are
    # the layer's too.
    file(GLOB found RELATIVE "${SOURCE_DIR}"
         "${SOURCE_DIR}/${folder_of_${name}}/*.h"
         "${SOURCE_DIR}/${folder_of_${name}}/*.cpp"
         "${SOURCE_DIR}/${folder_of_${name}}/*/*.h"
         "${SOURCE_DIR}/${folder_of_${name}}/*/*.cpp")
    foreach(path IN LISTS found)
      if(NOT DEFINED owner_of_${path})
        set(owner_of_${path} ${name})
        list(APPEND paths "${path}")
      endif()
    endforeach()
  endif()
endforeach()

set(faults "")
foreach(path IN LISTS paths)
  if(NOT EXISTS "${SOURCE_DIR}/${path}")
    string(APPEND faults "\n  ${path}: named by its layer, but not there")
    continue()
  endif()
  set(layer ${owner_of_${path}})
  file(STRINGS "${SOURCE_DIR}/${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1"
           included "${line}")
    if(NOT DEFINED owner_of_${included})
      string(APPEND faults
             "\n  ${path} includes ${included}, which no layer holds")
      continue()
    endif()
    set(of ${owner_of_${included}})
    if(of STREQUAL layer OR of STREQUAL "core")
      continue()
    endif()
    list(FIND depends_of_${layer} ${of} declared)
    if(declared EQUAL -1)
      string(APPEND faults "\n  ${path} (layer ${layer}) includes "
             "${included} of the layer ${of}, which ${layer} does not declare")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "includes of undeclared layers:${faults}")
endif()
list(LENGTH paths checked)
message(STATUS "${checked} files include only what their layers declare")
