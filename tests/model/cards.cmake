# The card records, card defaults, card dialog and card list.
quilder_tests(model-cards
  ${CMAKE_CURRENT_LIST_DIR}/CardRecordTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardDefaultsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardListTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CardOracleTest.cpp
  LABEL model)
