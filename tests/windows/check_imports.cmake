cmake_minimum_required(VERSION 3.25)
# pomi.exe needs nothing a booth PC lacks: every DLL it imports is one of
# Windows' own (Windows 7 has them all), and none of the functions it imports
# came after Windows 7. Run as: cmake -DOBJDUMP=... -DEXE=pomi.exe -P check_imports.cmake
set(allowed_dlls
  advapi32.dll bcrypt.dll comdlg32.dll crypt32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll
  ole32.dll oleaut32.dll opengl32.dll secur32.dll setupapi.dll shell32.dll user32.dll
  version.dll winmm.dll winspool.drv ws2_32.dll)
# Those of them that are not among Windows' known DLLs are delay-loaded (after
# the DLL search is narrowed to System32), so none is in the table of imports
# that Windows resolves before the program starts.
set(delay_loaded version.dll winmm.dll winspool.drv opengl32.dll bcrypt.dll crypt32.dll)
# Functions of those DLLs that Windows 7 does not have (Windows 8 and later),
# the ones a newer toolchain or library picks up unnoticed.
set(newer_functions
  GetSystemTimePreciseAsFileTime CreateFile2 WaitOnAddress WakeByAddressSingle WakeByAddressAll
  SetThreadDescription GetThreadDescription PrefetchVirtualMemory GetOverlappedResultEx
  SetDefaultDllDirectories AddDllDirectory RemoveDllDirectory CreateFileMappingFromApp
  MapViewOfFileFromApp VirtualAlloc2 MapViewOfFile3 GetPackageFamilyName GetCurrentPackageId
  GetDpiForWindow GetDpiForSystem SetProcessDpiAwarenessContext SetThreadDpiAwarenessContext
  GetSystemMetricsForDpi AdjustWindowRectExForDpi EnableNonClientDpiScaling AreDpiAwarenessContextsEqual
  GetAwarenessFromDpiAwarenessContext SystemParametersInfoForDpi GetWindowDpiAwarenessContext
  SetProcessDpiAwareness GetDpiForMonitor GetPointerType GetPointerInfo EnableMouseInPointer
  CopyFile2 GetFileInformationByName DiscardVirtualMemory OfferVirtualMemory)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump -p ${EXE} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
if(NOT names)
  message(FATAL_ERROR "no imports found in ${EXE}")
endif()
set(bad)
foreach(line ${names})
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  message(STATUS "imports ${dll}")
  if(NOT dll IN_LIST allowed_dlls)
    list(APPEND bad "${dll} is not a Windows system DLL of the allowed list")
  elseif(dll IN_LIST delay_loaded)
    list(APPEND bad "${dll} is loaded before main() runs (it should be delay-loaded)")
  endif()
endforeach()
foreach(fn ${newer_functions})
  if(dump MATCHES "[ \t]${fn}\n")
    list(APPEND bad "${fn} is newer than Windows 7")
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n  " text "${bad}")
  message(FATAL_ERROR "${EXE}:\n  ${text}")
endif()
