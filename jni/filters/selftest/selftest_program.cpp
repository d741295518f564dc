// The self-test program. It defines no main of its own: the entry point is the one that
// librender_engine exports, which runs the registered self-test cases.
