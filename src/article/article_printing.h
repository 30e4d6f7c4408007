// Printing the open article on LPT1.
#pragma once

// Every line from the first, its characters as stored (CWI-2) and CR LF.
// Stops quietly after the first line whose output failed.
void PrintArticle();
