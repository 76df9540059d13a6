#!/bin/sh
'/tmp/soramdesk_tests-iNZEeF/models/SUBSTANCE/EmissionCore' '0'
