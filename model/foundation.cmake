target_sources(quilder-core PRIVATE
  Real48.cpp
  PString.cpp
  ByteIO.cpp
  LinkList.cpp
  Language.cpp
  CommonServices.cpp
  WaitForm.cpp
)
