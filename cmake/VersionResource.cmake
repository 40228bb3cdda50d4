# The version data of every executable comes from here (see tools/ and marivolen_stamp_version).
set(MARIVOLEN_COMPANY_NAME "Marivolen Project")
set(MARIVOLEN_FILE_DESCRIPTION "Marivolen network appliance locator")
set(MARIVOLEN_LEGAL_COPYRIGHT "Copyright (C) 2026 Marivolen Project")
set(MARIVOLEN_LEGAL_TRADEMARKS "")
set(MARIVOLEN_PRODUCT_NAME "Marivolen")
set(MARIVOLEN_COMMENTS "Finds and sets up network appliances")

# marivolen_stamp_version(target): gives the executable its version resource.
function(marivolen_stamp_version target)
endfunction()
