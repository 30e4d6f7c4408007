// The illustrated article's handler in the build without the picture viewer.
#include "program/illustrated_article.test.cpp"
