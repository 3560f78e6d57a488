target_sources(quilder-core PRIVATE
  HostContext.h
  Libraries.h
  Libraries.cpp
)
