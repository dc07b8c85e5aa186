# The network tests' peers: started once before the tests of test_net, stopped after them.
set(BVIEW_NET_STATE_FILE ${CMAKE_BINARY_DIR}/net-servers.state)
add_test(NAME net_servers_start
         COMMAND ${CMAKE_SOURCE_DIR}/tests/net/servers/start.sh ${BVIEW_NET_STATE_FILE}
                 ${CMAKE_SOURCE_DIR}/tests/fixtures)
add_test(NAME net_servers_stop
         COMMAND ${CMAKE_SOURCE_DIR}/tests/net/servers/stop.sh ${BVIEW_NET_STATE_FILE})
set_tests_properties(net_servers_start PROPERTIES FIXTURES_SETUP net_servers TIMEOUT 30)
set_tests_properties(net_servers_stop PROPERTIES FIXTURES_CLEANUP net_servers TIMEOUT 30)
if(BVIEW_HOST)
  target_compile_definitions(test_net PRIVATE BVIEW_NET_STATE="${BVIEW_NET_STATE_FILE}")
else()
  target_compile_definitions(test_net PRIVATE BVIEW_NET_STATE="Z:${BVIEW_NET_STATE_FILE}")
endif()
