set(ORV_TEST_LIBS orv_gfx)
# The program plays its steps headless once, then runs in the window on a virtual X server.
set(ORV_TEST_TIMEOUT 180)
