# The game's read-only data, laid out as an install lays it out in share/velmora:
#   routes/    route tables            <- authoring/data/routes/
#   layouts/   UI layouts              <- authoring/**/layouts/*.json
#   fonts/     the DejaVu faces        <- Debian's fonts-dejavu-core, at build time
# The build copies it into data/ beside the executable (engine/platform/GameData finds it there),
# again whenever a source file changes; the install copies the same list.
set(VELMORA_BUILD_DATA ${CMAKE_BINARY_DIR}/data)

find_path(VELMORA_DEJAVU_DIR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
  DOC "Folder of the DejaVu fonts (Debian: fonts-dejavu-core)")
if(NOT VELMORA_DEJAVU_DIR)
  message(FATAL_ERROR "DejaVu fonts not found: install fonts-dejavu-core or set VELMORA_DEJAVU_DIR")
endif()

# Pairs of source file and path inside the data folder.
set(velmora_data_sources)
set(velmora_data_names)
function(velmora_data_file src name)
  if(name IN_LIST velmora_data_names)
    message(FATAL_ERROR "two game data files would be ${name}: ${src}")
  endif()
  set(velmora_data_sources ${velmora_data_sources} ${src} PARENT_SCOPE)
  set(velmora_data_names ${velmora_data_names} ${name} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE authored CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/authoring/data
  ${CMAKE_SOURCE_DIR}/authoring/data/*)
foreach(f ${authored})
  velmora_data_file(${CMAKE_SOURCE_DIR}/authoring/data/${f} ${f})
endforeach()
file(GLOB_RECURSE layouts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/authoring/*/layouts/*.json)
foreach(f ${layouts})
  cmake_path(GET f FILENAME leaf)
  velmora_data_file(${f} layouts/${leaf})
endforeach()
# The faces engine/ui/Font.cpp registers; the condensed one is optional (it falls back to bold).
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansCondensed-Bold.ttf)
  if(EXISTS ${VELMORA_DEJAVU_DIR}/${face})
    velmora_data_file(${VELMORA_DEJAVU_DIR}/${face} fonts/${face})
  elseif(NOT face STREQUAL "DejaVuSansCondensed-Bold.ttf")
    message(FATAL_ERROR "${VELMORA_DEJAVU_DIR}/${face} is missing (fonts-dejavu-core)")
  endif()
endforeach()

set(copies)
foreach(src name IN ZIP_LISTS velmora_data_sources velmora_data_names)
  add_custom_command(OUTPUT ${VELMORA_BUILD_DATA}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${VELMORA_BUILD_DATA}/${name}
    DEPENDS ${src} VERBATIM)
  list(APPEND copies ${VELMORA_BUILD_DATA}/${name})
endforeach()
add_custom_target(velmora_game_data ALL DEPENDS ${copies})

# Programs built in another folder of the build tree (tests, benchmarks) find the same data
# beside them through a link.
function(velmora_data_beside dir)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${VELMORA_BUILD_DATA} ${dir}/data SYMBOLIC)
endfunction()

function(velmora_install_game_data destination)
  foreach(src name IN ZIP_LISTS velmora_data_sources velmora_data_names)
    cmake_path(GET name PARENT_PATH sub)
    install(FILES ${src} DESTINATION ${destination}/${sub})
  endforeach()
endfunction()
