# The picture generator draws the sample issue's pictures the same every time.
add_test(NAME PictureGenerator.SameBytesTwice
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tools/pictures_twice.py ${PROJECT_SOURCE_DIR})
