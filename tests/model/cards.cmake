# The card records, card defaults, card dialog and card list.
quilder_tests(model-cards
  project/CardRecordTest.cpp
  project/CardDefaultsTest.cpp
  dialogs/CardDialogTest.cpp
  project/CardListTest.cpp
  project/CardOracleTest.cpp
  LABEL model)
