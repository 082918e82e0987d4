# A value given to an option that takes none.
expect_usage_error "--no-mouse neemt geen waarde" --no-mouse=yes
