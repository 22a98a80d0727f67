# The program's printer is a QPrinter; GIF pictures are written through giflib. Both stay
# private, so the folders above link them without compiling against them.
find_package(GIF REQUIRED)
target_link_libraries(${target} PRIVATE Qt6::PrintSupport GIF::GIF)
