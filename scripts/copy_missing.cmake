# Copies every file of SRC_DIR into DST_DIR unless DST_DIR already has it; a
# folder of SRC_DIR (Brush_BMP) is copied file by file the same way.
# A folder that gets DefaultVexil.ini this way also gets a Vexil.ini with the
# same defaults beside it (when it has none), as a distribution ships it; a
# folder that already had DefaultVexil.ini gets nothing more.
file(GLOB files "${SRC_DIR}/*")
foreach(f ${files})
  get_filename_component(name "${f}" NAME)
  if(IS_DIRECTORY "${f}")
    file(GLOB inner "${f}/*")
    foreach(g ${inner})
      get_filename_component(inner_name "${g}" NAME)
      if(NOT IS_DIRECTORY "${g}" AND NOT EXISTS "${DST_DIR}/${name}/${inner_name}")
        file(COPY "${g}" DESTINATION "${DST_DIR}/${name}")
      endif()
    endforeach()
  elseif(NOT EXISTS "${DST_DIR}/${name}")
    file(COPY "${f}" DESTINATION "${DST_DIR}")
    if(name STREQUAL "DefaultVexil.ini" AND NOT EXISTS "${DST_DIR}/Vexil.ini")
      file(COPY_FILE "${f}" "${DST_DIR}/Vexil.ini")
    endif()
  endif()
endforeach()
