# The end-to-end tests of the screens a player may have.
target_sources(e2e_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ScreensE2ETest.cpp)
