# The program: the window, the screens and everything below them.
add_executable(pomi ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/program_online.cpp)
target_link_libraries(pomi PRIVATE pomi_desk pomi_records pomi_admin pomi_app)
# The fonts' licence travels with the program.
add_custom_command(TARGET pomi POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${POMI_FONT_LICENSE} $<TARGET_FILE_DIR:pomi>/LICENSE.txt
  VERBATIM)

# On Windows: a window program (no console) carrying its icon and manifest. The
# fonts' licence goes into the booth's read-me of the zip (scripts/windows).
if(WIN32)
  set(POMI_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/cmake/windows/pomi.ico)
  set(POMI_WINDOWS_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/pomi.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/pomi.rc.in ${PROJECT_BINARY_DIR}/generated/pomi.rc @ONLY)
  target_sources(pomi PRIVATE ${PROJECT_BINARY_DIR}/generated/pomi.rc)
  set_source_files_properties(${PROJECT_BINARY_DIR}/generated/pomi.rc PROPERTIES
    OBJECT_DEPENDS "${POMI_WINDOWS_ICON};${POMI_WINDOWS_MANIFEST}")
  set_target_properties(pomi PROPERTIES WIN32_EXECUTABLE ON)
endif()
