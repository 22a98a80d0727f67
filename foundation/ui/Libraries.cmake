# The printer helpers ask Qt's print support for the current printer.
target_link_libraries(${target} PUBLIC Qt6::PrintSupport)
