// The article pager: the open article one page (rows 2 to 24) at a time,
// moved with the cursor keys, printed on "P", left on Esc.
#pragma once

// Returns after Esc; never changes ArticleText.
void ArticlePager(bool PrintAllowed, bool PictureAllowed);
