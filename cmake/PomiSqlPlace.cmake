# SQL text lives in src/store alone: the other layers ask the Store. Run in
# script mode (cmake -P) with POMI_SQL_DIRS, the folders to read, and
# POMI_SQL_SKIP, folders inside them to leave out (each a list split by "|"); stops with the offending
# lines when a string literal outside comments holds an SQL keyword, or when
# the SQLite interface itself is named.
cmake_minimum_required(VERSION 3.25)

set(keywords "SELECT |INSERT INTO|INSERT OR |DELETE FROM|UPDATE [A-Za-z_]+ SET|PRAGMA|VACUUM|CREATE TABLE"
             "|CREATE INDEX|ALTER TABLE|DROP TABLE|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE ")
string(JOIN "" keywords ${keywords})
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
string(REPLACE "|" ";" POMI_SQL_DIRS "${POMI_SQL_DIRS}")
string(REPLACE "|" ";" POMI_SQL_SKIP "${POMI_SQL_SKIP}")

set(wrong)
foreach(dir ${POMI_SQL_DIRS})
  file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.cpp)
  foreach(file ${files})
    set(skipped FALSE)
    foreach(skip ${POMI_SQL_SKIP})
      string(FIND "${file}" "${skip}/" at)
      if(at EQUAL 0)
        set(skipped TRUE)
      endif()
    endforeach()
    if(skipped)
      continue()
    endif()
    # One list item per line: the characters a list would read apart or
    # together are set aside while the lines are read.
    file(READ ${file} content)
    string(REPLACE ";" "<semicolon>" content "${content}")
    string(REPLACE "[" "<open>" content "${content}")
    string(REPLACE "]" "<close>" content "${content}")
    string(REPLACE "\\" "<backslash>" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      # A comment may name SQL; a "//" inside a literal only shortens what is read.
      string(REGEX REPLACE "//.*$" "" code "${line}")
      if(code MATCHES "\"[^\"]*(${keywords})" OR code MATCHES "sqlite3")
        file(RELATIVE_PATH shown ${root} ${file})
        string(STRIP "${code}" code)
        list(APPEND wrong "  ${shown}:${number}: ${code}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "\n" text)
  string(REPLACE "<semicolon>" ";" text "${text}")
  string(REPLACE "<open>" "[" text "${text}")
  string(REPLACE "<close>" "]" text "${text}")
  string(REPLACE "<backslash>" "\\" text "${text}")
  message(FATAL_ERROR "SQL text outside src/store (add a Store method instead):\n${text}")
endif()
