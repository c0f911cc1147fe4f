# Copies every file of SRC_DIR into DST_DIR unless DST_DIR already has it.
# A folder that gets DefaultVexil.ini this way also gets a Vexil.ini with the
# same defaults beside it (when it has none), as a distribution ships it; a
# folder that already had DefaultVexil.ini gets nothing more.
file(GLOB files "${SRC_DIR}/*")
foreach(f ${files})
  get_filename_component(name "${f}" NAME)
  if(NOT EXISTS "${DST_DIR}/${name}")
    file(COPY "${f}" DESTINATION "${DST_DIR}")
    if(name STREQUAL "DefaultVexil.ini" AND NOT EXISTS "${DST_DIR}/Vexil.ini")
      file(COPY_FILE "${f}" "${DST_DIR}/Vexil.ini")
    endif()
  endif()
endforeach()
