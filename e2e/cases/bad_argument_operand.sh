# The game takes no arguments besides its options.
expect_usage_error "onverwacht argument 'spel.txt'" spel.txt
