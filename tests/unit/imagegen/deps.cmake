set(ORV_TEST_LIBS orv_imagegen orv_gfx)
# The test reads the drawn resources of this build.
add_dependencies(${target} resources_images)
