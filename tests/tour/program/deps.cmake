# The program under test is a separate process; the test itself runs a demo service and reads the
# shots' pixels.
set(ORV_TEST_LIBS orv_demo orv_gfx)
# The main road plays twice through the program, about 35 s a pass without sanitizers.
set(ORV_TEST_TIMEOUT 300)
# Building the test builds the program it plays.
add_dependencies(${target} orvaline)
