# SQL text lives in src/store alone: the other layers ask the Store. Run in
# script mode (cmake -P) with POMI_SQL_DIRS, the folders to read, and
# POMI_SQL_SKIP, folders inside them to leave out (each a list split by "|"); stops with the offending
# lines when a string literal outside comments holds an SQL keyword (in any
# case, split into literals side by side, with tabs or line breaks between its
# words), when a raw literal is written, when the SQLite interface itself is
# named, or when the tests' access to the store's connection is named (the
# compiler keeps Store::db and Db::raw themselves private to src/store).
cmake_minimum_required(VERSION 3.25)

set(keywords "SELECT[ *(]|INSERT INTO|INSERT OR |REPLACE INTO|DELETE FROM|UPDATE [A-Za-z_]+ SET|PRAGMA|VACUUM"
             "|CREATE (TABLE|INDEX|UNIQUE|VIEW|TRIGGER)|ALTER TABLE|DROP (TABLE|INDEX|VIEW|TRIGGER)|BEGIN|COMMIT"
             "|ROLLBACK|SAVEPOINT|RELEASE ")
string(JOIN "" keywords ${keywords})
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
string(REPLACE "|" ";" POMI_SQL_DIRS "${POMI_SQL_DIRS}")
string(REPLACE "|" ";" POMI_SQL_SKIP "${POMI_SQL_SKIP}")

set(wrong)
foreach(dir ${POMI_SQL_DIRS})
  file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.hpp ${dir}/*.cpp ${dir}/*.cc ${dir}/*.cxx ${dir}/*.inc ${dir}/*.ipp)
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
    set(previous "")  # the code of the lines read as one up to the last, whose literal the next may go on
    set(in_raw FALSE)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      file(RELATIVE_PATH shown ${root} ${file})
      # A raw literal may spread SQL over lines that hold no quote: none is
      # written outside the store.
      if(in_raw OR line MATCHES "R\"[^ ()\"]*\\(")
        set(in_raw TRUE)
        if(line MATCHES "\\)[^ ()\"]*\"")
          set(in_raw FALSE)
        endif()
        string(STRIP "${line}" code)
        list(APPEND wrong "  ${shown}:${number}: ${code}")
        continue()
      endif()
      # A comment may name SQL; a "//" inside a literal starts none. (An escaped
      # quote inside a literal is set aside while the literals are counted.)
      string(REPLACE "<backslash><backslash>" "<two-backslashes>" code "${line}")
      string(REPLACE "<backslash>\"" "<escaped-quote>" code "${code}")
      string(REGEX REPLACE "^(([^\"/]|/[^/\"]|\"[^\"]*\")*/?)//.*$" "\\1" code "${code}")
      string(REPLACE "<escaped-quote>" "<backslash>\"" code "${code}")
      string(REPLACE "<two-backslashes>" "<backslash><backslash>" code "${code}")
      string(STRIP "${code}" code)
      # Read as SQLite reads it: any case, any blanks or escaped tabs and line
      # breaks between the words, literals side by side (on one line or on
      # two) as one.
      set(read "${code}")
      if(previous MATCHES "\"$" AND read MATCHES "^\"")
        set(read "${previous}${read}")
      endif()
      set(joined "${read}")
      string(TOUPPER "${read}" read)
      string(REPLACE "<BACKSLASH>T" " " read "${read}")
      string(REPLACE "<BACKSLASH>N" " " read "${read}")
      string(REPLACE "<BACKSLASH>R" " " read "${read}")
      string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " read "${read}")
      string(REGEX REPLACE "[ \t]+" " " read "${read}")
      string(REGEX REPLACE "\" ?\"" "" read "${read}")
      # Nor is the tests' access to the store's connection used or copied.
      if(read MATCHES "\"[^\"]*(${keywords})" OR read MATCHES "SQLITE3|STOREACCESS|STORE_ACCESS")
        list(APPEND wrong "  ${shown}:${number}: ${code}")
      endif()
      set(previous "${joined}")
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
