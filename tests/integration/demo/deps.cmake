set(ORV_TEST_LIBS orv_demo PkgConfig::HTTPLIB)
# DemoProgramTest runs the service's own program.
add_dependencies(${target} orvaline-demo)
