# The version data of every executable comes from here (see tools/ and marivolen_stamp_version).
set(MARIVOLEN_COMPANY_NAME "Marivolen Project")
set(MARIVOLEN_FILE_DESCRIPTION "Marivolen network appliance locator")
set(MARIVOLEN_LEGAL_COPYRIGHT "Copyright (C) 2026 Marivolen Project")
set(MARIVOLEN_LEGAL_TRADEMARKS "")
set(MARIVOLEN_PRODUCT_NAME "Marivolen")
set(MARIVOLEN_COMMENTS "Finds and sets up network appliances")

# Windows executables get a VERSIONINFO resource compiled from a generated .rc file.
if(WIN32)
  enable_language(RC)
endif()

# The ELF section that carries the version block; src/core/branding/versionresource.h reads it.
set(MARIVOLEN_VERSION_SECTION ".mvversion")

# marivolen_stamp_version(target): gives the executable its version resource. The build text
# (MARIVOLEN_BUILD_NUMBER) becomes the 4th part of FileVersion and selects the edition at start.
function(marivolen_stamp_version target)
  set(version "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
  set(build "${MARIVOLEN_BUILD_NUMBER}")

  if(WIN32)
    # FILEVERSION takes numbers only; the text keeps the build as given.
    set(numeric_build 0)
    if(build MATCHES "^[0-9]+$" AND build LESS_EQUAL 65535)
      set(numeric_build "${build}")
    endif()
    get_target_property(file_name ${target} OUTPUT_NAME)
    if(NOT file_name)
      set(file_name "${target}")
    endif()
    set(file_name "${file_name}${CMAKE_EXECUTABLE_SUFFIX}")
    set(rc_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
    file(CONFIGURE OUTPUT "${rc_file}" @ONLY CONTENT [[
#include <winver.h>

VS_VERSION_INFO VERSIONINFO
 FILEVERSION @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,@numeric_build@
 PRODUCTVERSION @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,0
 FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
 FILEFLAGS 0x0L
 FILEOS VOS_NT_WINDOWS32
 FILETYPE VFT_APP
 FILESUBTYPE VFT2_UNKNOWN
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "CompanyName", "@MARIVOLEN_COMPANY_NAME@"
      VALUE "FileDescription", "@MARIVOLEN_FILE_DESCRIPTION@"
      VALUE "FileVersion", "@version@.@build@"
      VALUE "InternalName", "@file_name@"
      VALUE "LegalCopyright", "@MARIVOLEN_LEGAL_COPYRIGHT@"
      VALUE "LegalTradeMarks", "@MARIVOLEN_LEGAL_TRADEMARKS@"
      VALUE "OriginalFilename", "@file_name@"
      VALUE "ProductName", "@MARIVOLEN_PRODUCT_NAME@"
      VALUE "ProductVersion", "@version@"
      VALUE "Comments", "@MARIVOLEN_COMMENTS@"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0409, 1200
  END
END
]])
    target_sources(${target} PRIVATE "${rc_file}")
    return()
  endif()

  # Elsewhere the block goes into a non-loaded ELF section after linking.
  set(block_file "${CMAKE_CURRENT_BINARY_DIR}/${target}.versionblock")
  set(section "${MARIVOLEN_VERSION_SECTION}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND mkversionblock --output "${block_file}" --file-version "${version}" --build "${build}"
      --set "CompanyName=${MARIVOLEN_COMPANY_NAME}"
      --set "FileDescription=${MARIVOLEN_FILE_DESCRIPTION}"
      --set "FileVersion=${version}.${build}"
      --set "InternalName=$<TARGET_FILE_NAME:${target}>"
      --set "LegalCopyright=${MARIVOLEN_LEGAL_COPYRIGHT}"
      --set "LegalTradeMarks=${MARIVOLEN_LEGAL_TRADEMARKS}"
      --set "OriginalFilename=$<TARGET_FILE_NAME:${target}>"
      --set "ProductName=${MARIVOLEN_PRODUCT_NAME}"
      --set "ProductVersion=${version}"
      --set "Comments=${MARIVOLEN_COMMENTS}"
    COMMAND "${CMAKE_OBJCOPY}" --remove-section "${section}" "$<TARGET_FILE:${target}>"
    COMMAND "${CMAKE_OBJCOPY}" --add-section "${section}=${block_file}"
      --set-section-flags "${section}=readonly,contents"
      "$<TARGET_FILE:${target}>"
    BYPRODUCTS "${block_file}"
    COMMENT "Stamping version ${version}.${build} into ${target}"
    VERBATIM)
  add_dependencies(${target} mkversionblock)
endfunction()
