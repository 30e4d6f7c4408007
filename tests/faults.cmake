# Fault tests: broken issue files, full and read-only filesystems, a failing
# printer, through the real binaries.
reader_test_folder(fault_tests faults)
if(TARGET fault_tests)
  add_dependencies(fault_tests reader reader_text sample_issue)
endif()
