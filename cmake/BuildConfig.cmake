# Build configuration: flags of the release, the protected store's secret texts, the advert unit
# identifiers and the maker's links. Override any of them with -D at configure time.
set(UFOCAT_VERSION_STRING "v2022.1.0.1" CACHE STRING "Version label of the build")
option(UFOCAT_DEBUG "Debug build flag of the game (keeps the scene's own ship)" OFF)
option(UFOCAT_USE_ENCRYPTED_PREFS "Protect stored values with checks and cipher" ON)
option(UFOCAT_USE_TEST_ADS "Use the advertising service's public test units" OFF)
option(UFOCAT_WITH_ADS "The build shows banner and interstitial adverts" ON)

set(UFOCAT_PRIVATE_KEY "k7Rw2QpZ9xLm4VbN8cTy" CACHE STRING "Private key mixed into every check text (20 characters)")
set(UFOCAT_CHECK_KEY_0 "aQ3vZ8pL" CACHE STRING "Check key 0 (8 characters)")
set(UFOCAT_CHECK_KEY_1 "mN6tR2wX" CACHE STRING "Check key 1 (8 characters)")
set(UFOCAT_CHECK_KEY_2 "bH9kD4sF" CACHE STRING "Check key 2 (8 characters)")
set(UFOCAT_CHECK_KEY_3 "yU1cJ7gE" CACHE STRING "Check key 3 (8 characters)")
set(UFOCAT_CHECK_KEY_4 "pW5nQ0zV" CACHE STRING "Check key 4 (8 characters)")
set(UFOCAT_CIPHER_KEY "u7fC3kq9" CACHE STRING "DES key of stored strings (8 ASCII characters)")
set(UFOCAT_CIPHER_IV "Zr4e8Lx2" CACHE STRING "DES initialisation vector of stored strings (8 ASCII characters)")

set(UFOCAT_INTERSTITIAL_UNIT "ca-app-pub-7193350651209834/4816203957" CACHE STRING "Production interstitial unit")
set(UFOCAT_REWARDED_UNIT "ca-app-pub-7193350651209834/2190040611" CACHE STRING "Production rewarded unit")
set(UFOCAT_BANNER_UNIT "ca-app-pub-7193350651209834/9503127746" CACHE STRING "Production banner unit")

set(UFOCAT_LINK_WEB "https://ufocat.example.com/" CACHE STRING "The maker's web site (home page)")
set(UFOCAT_LINK_TERMS "https://ufocat.example.com/termsofuse/" CACHE STRING "Terms of use page")
set(UFOCAT_LINK_TIKTOK "https://www.tiktok.com/@ufocat.game" CACHE STRING "The maker's TikTok profile")
set(UFOCAT_LINK_FACEBOOK "https://www.facebook.com/ufocat.game" CACHE STRING "The maker's Facebook page")

foreach(_k UFOCAT_DEBUG UFOCAT_USE_ENCRYPTED_PREFS UFOCAT_USE_TEST_ADS UFOCAT_WITH_ADS)
  if(${_k})
    set(${_k}_VALUE true)
  else()
    set(${_k}_VALUE false)
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildConfig.h.in ${CMAKE_BINARY_DIR}/generated/BuildConfig.h @ONLY)
